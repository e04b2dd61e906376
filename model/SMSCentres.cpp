#include "model/SMSCentres.h"

#include "model/TSession.h"

int TSession::LoadSMSCs() {
    // Entry n (counted from 1) is added only when the list holds exactly n - 1 entries at that
    // moment, so a list holding the first entries gets the rest and a longer one gets nothing.
    int added = 0;
    for (std::size_t position = 0; position < smscentres::kBuiltIn.size(); ++position) {
        if (SMSCs.size() != position) continue;
        const smscentres::BuiltIn& b = smscentres::kBuiltIn[position];
        auto centre = std::make_unique<TSMSCenter>();
        centre->Init();
        centre->ID = b.ID;
        centre->Name = QString::fromUtf16(b.Name);
        centre->Site = QString::fromUtf16(b.Site);
        SMSCs.push_back(std::move(centre));
        ++added;
    }
    return added;
}
