// Shows the outcome of a share to the player: a message box with the network's message
// under the title "Share Successed" or "Share Failed".
#pragma once

#include <string>

#include "plugin/SocialPlugin.h"

class MyShareResult : public qe::ShareResultListener {
public:
    void onShareResult(qe::ShareResultCode code, const std::string& message) override;
};
