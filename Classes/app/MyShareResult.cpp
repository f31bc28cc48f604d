/*
 * Formats the title from the result code, counting every code other than Success as a failure, and
 * passes the message on unchanged.
 */
#include "app/MyShareResult.h"

#include <cstdio>

#include "platform/MessageBox.h"

void MyShareResult::onShareResult(qe::ShareResultCode code, const std::string& message) {
    char title[1024] = {};
    std::snprintf(title, sizeof title, "Share %s",
                  code == qe::ShareResultCode::Success ? "Successed" : "Failed");
    qe::showMessageBox(message, title);
}
