// vestrel-cli translit ru-en|en-ru TEXT: the editor's transliteration menu on a text.
#include "messaging/TTranslit.h"
#include "tools/vestrel-cli/Command.h"

namespace {

int Run(const QStringList& a) {
    if (a.size() < 2 || (a[0] != u"ru-en" && a[0] != u"en-ru"))
        return cli::Fail(QStringLiteral("usage: translit ru-en|en-ru TEXT"));
    const TTranslit t;
    cli::Out(t.Trans(a.mid(1).join(u' '), a[0] == u"ru-en" ? t.FL : t.BL) + u'\n');
    return 0;
}

cli::Registrar r{{"translit", "translit ru-en|en-ru TEXT", Run}};

}  // namespace
