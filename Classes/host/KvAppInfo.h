// The app as the host sees it. The operation is the host's part itself (KvAppInfo.desktop.cpp
// ends the desktop run loop; KvAppInfo.jni.cpp calls the host activity's "exitGame").
#pragma once

class KvAppInfo {
public:
    // Leaves the app through the host.
    static void exitGame();
};
