// vestrel-cli decode FILE: the text the session loader parses, as UTF-8.
#include "model/E12Text.h"
#include "model/SessionFileText.h"
#include "tools/vestrel-cli/Command.h"

namespace {
cli::Registrar r{
    {"decode", "decode FILE", [](const QStringList& a) {
         if (a.size() != 1) return cli::Fail(QStringLiteral("usage: decode FILE"));
         QString text, error;
         if (sessionfile::ReadText(a[0], QString::fromUtf16(kSessionKeyText), &text, &error) == 255)
             return cli::Fail(error);
         cli::Out(text);
         return 0;
     }}};
}  // namespace
