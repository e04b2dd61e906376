// vestrel-cli segments TEXT: the SMS editor's measure of a text with no mailing selected.
#include "messaging/EditorCounter.h"
#include "tools/vestrel-cli/Command.h"

namespace {

int Run(const QStringList& a) {
    if (a.isEmpty()) return cli::Fail(QStringLiteral("usage: segments TEXT"));
    // The editor cleans the text before it measures it (quotes, line breaks, blank runs).
    const QString text = messaging::CleanEditorText(a.join(u' '));
    const messaging::EditorCounter e = messaging::MeasureEditorText(text, nullptr);
    cli::Out(QStringLiteral("%1 %2 %3 %4\n").arg(e.Length).arg(e.Count).arg(e.Size).arg(e.Rest));
    return 0;
}

cli::Registrar r{{"segments", "segments TEXT   (prints: length count size rest)", Run}};

}  // namespace
