#pragma once
// The service's message list (the report and the day list after a send) turned into message
// records and statistics rows. Parsing is pure and runs on a worker; merging into the session
// runs on the main thread.
//
// Answer: "1" then records separated by ";"; a record is "key=value" fields separated by "~",
// a blank inside a value written "++". A record with a non-empty "stat" is a statistics row;
// any other is one recipient of a message ("txt", "ds", "sg", "p", "s"). Consecutive recipients
// with the same "ds" and "txt" form one message.
#include <QString>
#include <memory>
#include <vector>

#include "model/DateTime.h"
#include "model/Records.h"
#include "model/TSMessage.h"

class TSession;

namespace messaging {

struct ParsedMessageList {
    bool loaded = false;      // the answer started with "1"
    bool hasRecords = false;  // it held at least one record after the "1"
    // Shared pointers so that the result can travel between threads as a copyable value;
    // nobody else holds them.
    std::vector<std::shared_ptr<TSMessage>> messages;
    std::vector<TStat> stats;
};

// A service time "YYYY-MM-DD++HH:MM..." moved by `delta` hours to local time; anything that
// cannot be taken apart gives 01.01.2013 00:00.
TDateTime ServiceTimeToLocal(const QString& ds, int delta);

// Parses the answer; any text is accepted (records that cannot be read are skipped).
ParsedMessageList ParseMessageList(const QString& answer, int delta);

// LoadMessages: when the answer was loaded and held records, the records of the period
// (BeginDate <= Date < EndDate + 1 day) of the active centre that are not scheduled (Status
// other than 1) leave the target list (ms = 0: SMessages, 1: SEmlMessages); for SMS the
// statistics are replaced; the parsed messages of the period are appended (the list is asked
// a day wider on each side, and what lies outside the period stays as it was). Main thread.
void MergeMessageList(TSession& session, const ParsedMessageList& parsed, TDateTime BeginDate,
                      TDateTime EndDate, int ms);

}  // namespace messaging
