/*
 * Deletes scheduled sends in three steps. On the main thread, TakeDeleteJob turns a list of
 * "identifier=index" lines into a job holding only the identifiers. A worker posts that job with
 * RunDelete. After success, ApplyScheduledDelete uses the indexes from the same list to remove the
 * matching lines from the session's SMS records, so both calls must be given the same list.
 */
#include "messaging/ScheduledDelete.h"

#include "messaging/MailingOps.h"
#include "messaging/VendorAnswers.h"
#include "messaging/VendorRequests.h"
#include "model/TSession.h"

namespace messaging {

namespace {

// The text before the first "=", or the whole line when it has none.
QString IdOf(const QString& line) { return line.section(u'=', 0, 0); }

}  // namespace

DeleteJob TakeDeleteJob(const TSession& session, const QStringList& deleteList) {
    DeleteJob job;
    for (const QString& line : deleteList) job.ids << IdOf(line);
    job.hid = GetInstallationId();
    job.vendor = service::VendorCredentials::Of(session);
    job.proxy = session.GetProxyAsString();
    return job;
}

int RunDelete(const DeleteJob& job) {
    const QString request = BuildDeleteRequest(job.hid, job.vendor, job.ids);
    if (request.isEmpty() || !job.post) return -2;
    const service::Answer answer = job.post(service::ServiceCall::Vendor(
        job.serviceBase, service::script::kDeleteScheduled, job.vendor, request, job.proxy));
    return ParseDeleteAnswer(answer.text) ? -1 : -2;
}

int ApplyScheduledDelete(TSession& session, const QStringList& deleteList) {
    int removed = 0;
    for (qsizetype k = deleteList.size() - 1; k >= 0; --k) {
        bool ok = false;
        const int index = deleteList[k].section(u'=', 1).toInt(&ok);
        // A line whose index does not parse or falls outside SMessages is skipped, and the
        // remaining lines are still processed.
        if (!ok || index < 0 || index >= static_cast<int>(session.SMessages.size())) continue;
        TSMessage* r = session.SMessages[static_cast<std::size_t>(index)].get();
        if (!r) continue;
        const int i = IndexOfValue(*r, IdOf(deleteList[k]));
        if (i < 0) continue;
        r->Contacts.Delete(i);
        // TextInserts can be shorter than Contacts; an insert is removed only when one exists at
        // the same position.
        if (i < r->TextInserts.Count()) r->TextInserts.Delete(i);
        ++removed;
    }
    return removed;
}

}  // namespace messaging
