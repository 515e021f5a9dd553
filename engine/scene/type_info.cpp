/*
 * Looks up component types, their fields and their operations by name. InvokeBinding goes from a
 * live target to its TypeInfo, then to the operation, which it calls with the stored argument. The
 * registry holds pointers to descriptions owned elsewhere.
 */
#include "engine/scene/type_info.h"

#include "engine/scene/component.h"

#include <cstdlib>
#include <cxxabi.h>

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields) {
        if (f.name == fieldName) {
            return &f;
        }
    }
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName) const {
    for (const OperationInfo& op : operations) {
        if (op.name == operationName) {
            return &op;
        }
    }
    return nullptr;
}

bool InvokeBinding(const Binding& binding) {
    Component* target = binding.target.Get();
    if (!target) {
        return false;
    }
    const OperationInfo* op = target->Type().FindOperation(binding.operation);
    if (!op) {
        return false;
    }
    op->invoke(*target, binding.argument);
    return true;
}

void TypeRegistry::Add(const TypeInfo& info) {
    // Stores the address, so `info` must outlive the registry, as the static from TypeInfo::Of
    // does. A second type of the same name replaces the first.
    m_types[info.name] = &info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = m_types.find(name);
    return it == m_types.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> all;
    for (const auto& [name, info] : m_types) {
        all.push_back(info);
    }
    return all;
}

namespace detail {
std::string Demangle(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // Falls back to the mangled name when demangling fails. The buffer comes from malloc, hence
    // the free below, which accepts null.
    std::string result = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    return result;
}
} // namespace detail

} // namespace engine
