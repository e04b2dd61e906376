// vestrel-cli: maintenance tool for support staff and scripts.
#include <QCoreApplication>

#include <cstdio>
#include <vector>

#include "tools/vestrel-cli/Command.h"

namespace cli {

namespace {
// A function-local static, so Register calls made by Registrar objects in other files during
// static initialization find the table built on first use, whatever order those files initialize
// in.
std::vector<Command>& Table() {
    static std::vector<Command> table;
    return table;
}
}  // namespace

void Register(Command command) { Table().push_back(std::move(command)); }
const std::vector<Command>& Commands() { return Table(); }

void Out(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stdout);
}

int Fail(const QString& message) {
    std::fprintf(stderr, "vestrel-cli: %s\n", message.toUtf8().constData());
    return 1;
}

}  // namespace cli

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // mid(1) drops the program name, so each command receives only its own arguments.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: vestrel-cli COMMAND ARGS...\ncommands:\n");
        for (const auto& c : cli::Commands()) std::fprintf(stderr, "  %s\n", c.usage);
        // No command at all exits with 2, unlike the 1 that Fail returns for a failed command.
        return 2;
    }
    const QString name = args.takeFirst();
    for (const auto& c : cli::Commands())
        if (name == QLatin1String(c.name)) return c.run(args);
    return cli::Fail(QStringLiteral("unknown command: ") + name);
}
