/*
 * Opens a shared library from the build's Dll folder with dlopen and keeps dlerror's text when
 * that fails, so tests can report why. Symbol lookups return null while the handle is null.
 * WideArg copies a QString into a buffer from wide::Alloc and frees it with wide::Free. TakeResult
 * copies a library result into a QString and frees it the same way. CallInfo combines a lookup, a
 * call with a null result pointer and TakeResult.
 */
#include "tests/unit/libs/DllLoader.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace testsupport {

DllLoader::DllLoader(const QString& fileName) {
    const QString path = BinFolder() + QStringLiteral("/Dll/") + fileName;
    // RTLD_NOW resolves all of the library's symbols at load, so an unresolved import fails here
    // with an error text instead of at the first call.
    handle_ = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) error_ = QString::fromLocal8Bit(dlerror());
}

DllLoader::~DllLoader() {
    if (handle_) dlclose(handle_);
}

void* DllLoader::RawSymbol(const char* name) const {
    return handle_ ? dlsym(handle_, name) : nullptr;
}

WideArg::WideArg(const QString& text)
    : units_(wide::Alloc({reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size())})) {}

QString TakeResult(char16_t* result) {
    if (!result) return {};
    const std::size_t n = wide::Length(result);
    // n comes from wide::Length, so this checks that the unit at that length is really the
    // terminator.
    EXPECT_EQ(result[n], u'\0') << "a result must end with a zero unit";
    QString text(reinterpret_cast<const QChar*>(result), static_cast<qsizetype>(n));
    // The text is copied into the QString before the buffer is freed, so the returned value never
    // points into freed memory.
    wide::Free(result);
    return text;
}

QString CallInfo(const DllLoader& dll, const char* name) {
    auto* fn = dll.Symbol<void(char16_t**)>(name);
    EXPECT_NE(fn, nullptr) << name;
    if (!fn) return {};
    char16_t* result = nullptr;
    fn(&result);
    return TakeResult(result);
}

}  // namespace testsupport
