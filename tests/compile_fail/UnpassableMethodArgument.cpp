// Must not compile: no binding can pass a bool to a method called by name.
#include "host/core/TypeInfo.h"

namespace snowroll {

struct Switch {
    void Set(bool) {}
};

const MethodInfo kSet = MakeMethod<&Switch::Set>("Set");

}  // namespace snowroll
