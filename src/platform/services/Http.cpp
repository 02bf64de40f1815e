#include "platform/services/Http.h"

const HttpResult& HttpRequest::Result() const {
    static const HttpResult kReleased{false, 0, "request released", {}, {}};
    return op_ ? op_->Result() : kReleased;
}

bool HttpClient::Wait(double /*maxSeconds*/) {
    return false;
}
