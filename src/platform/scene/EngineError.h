#pragma once
// Engine errors: what the engine raises when app code uses a missing reference or
// a missing service, and catches again at the hook, listener or routine that made
// the call (see Component.h). App code never throws or catches these itself.

#include <stdexcept>
#include <string>
#include <typeinfo>

class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised by `->` or `*` on a Ref that is empty or names a destroyed object.
class MissingReferenceError : public EngineError {
public:
    explicit MissingReferenceError(const std::string& typeName);
};

// The readable name of a C++ type ("AudioSource", "FortuneSpinWheel::Spin").
[[nodiscard]] std::string TypeName(const std::type_info& type);
template <class T> [[nodiscard]] std::string TypeName() { return TypeName(typeid(T)); }
