#pragma once
// Switches the C and C++ global locales for one test and puts both back when it ends, failed or not.
#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>

namespace testing_support {

class ScopedLocale {
public:
    explicit ScopedLocale(const char* name) : _previousC(std::setlocale(LC_ALL, nullptr)) {
        try {
            std::locale::global(std::locale(name));
        } catch (const std::runtime_error&) {
            return;  // not installed: Active() says so and nothing changed
        }
        std::setlocale(LC_ALL, name);
        _active = true;
    }
    ~ScopedLocale() {
        if (!_active) return;
        std::locale::global(_previous);
        std::setlocale(LC_ALL, _previousC.c_str());
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    bool Active() const { return _active; }

private:
    std::locale _previous;
    std::string _previousC;
    bool _active = false;
};

}  // namespace testing_support
