#pragma once
// A transport for the pages and dialogs that post one request: it answers every call with
// `answer` and remembers the request texts. Header-only (QtCore).
#include <QString>
#include <QStringList>

#include "service/ServiceCall.h"

namespace testsupport {

struct FakeTransport {
    QString answer;
    QStringList requests;
    service::Post Post() {
        return [this](const service::ServiceCall& call) {
            requests << call.Request();
            return service::Answer::Text(answer);
        };
    }
};

}  // namespace testsupport
