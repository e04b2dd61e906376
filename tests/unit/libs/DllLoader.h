#pragma once
// Loads a library of the build's Dll/ folder by path, as an outside program would, and calls
// its exports through the wide-string ABI.
#include <QString>

#include <cstdint>
#include <string>

#include "libs/common/WideString.h"

namespace testsupport {

class DllLoader {
public:
    explicit DllLoader(const QString& fileName);  // e.g. "textseal.dll"
    ~DllLoader();
    DllLoader(const DllLoader&) = delete;
    DllLoader& operator=(const DllLoader&) = delete;

    bool IsLoaded() const { return handle_ != nullptr; }
    QString Error() const { return error_; }

    // The export `name` as a function of type F, or nullptr.
    template <class F>
    F* Symbol(const char* name) const {
        return reinterpret_cast<F*>(RawSymbol(name));
    }

private:
    void* RawSymbol(const char* name) const;
    void* handle_ = nullptr;
    QString error_;
};

// A wide string argument the test owns for the duration of a call.
class WideArg {
public:
    explicit WideArg(const QString& text);
    ~WideArg() { wide::Free(units_); }
    WideArg(const WideArg&) = delete;
    WideArg& operator=(const WideArg&) = delete;
    const char16_t* get() const { return units_; }

private:
    char16_t* units_;
};

// Takes over a result string: its text, checked to be zero-terminated after its length.
QString TakeResult(char16_t* result);

// Calls an export that takes only the result argument (About, DllInfo) and returns its text;
// a missing export fails the test and gives the empty text.
QString CallInfo(const DllLoader& dll, const char* name);

}  // namespace testsupport
