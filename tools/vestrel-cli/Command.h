#pragma once
// A vestrel-cli command: a name, a one-line usage and a function over the arguments after the
// name. It returns the exit status; on failure it prints one line to stderr.
#include <QStringList>

#include <functional>
#include <vector>

namespace cli {

struct Command {
    const char* name;
    const char* usage;  // e.g. "decode FILE"
    std::function<int(const QStringList& args)> run;
};

// Adds a command to the table; used through the registrar below at static-init time.
void Register(Command command);
const std::vector<Command>& Commands();

struct Registrar {
    explicit Registrar(Command command) { Register(std::move(command)); }
};

// Common output helpers: UTF-8 to stdout / one error line to stderr (returns 1).
void Out(const QString& text);
int Fail(const QString& message);

}  // namespace cli
