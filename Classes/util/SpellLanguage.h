// The device language as the pages tell it: Chinese, or any other.
#pragma once

// True when the device language is Chinese: the application's language, else the forced
// language of the host, else the locale's.
bool spellDeviceIsChinese();
