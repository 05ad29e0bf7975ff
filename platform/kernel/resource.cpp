#include <platform/resource.h>

#include "kernel/art/system_resources.h"

namespace {

// Resource names are plain ASCII words, so an ASCII fold is the whole of the rule.
char foldCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameNameIgnoringCase(LPCSTR a, LPCSTR b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (foldCase(*a) != foldCase(*b)) return false;
    }
    return *a == *b;
}

bool entryHasName(const ResourceEntry& entry, LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
        return entry.name == nullptr && entry.id == reinterpret_cast<std::uintptr_t>(name);
    }
    return entry.name != nullptr && sameNameIgnoringCase(entry.name, name);
}

const ResourceTable* tableOf(HINSTANCE instance) {
    if (instance == 0) return &systemResources;
    // The program's table is weak: a program (or test) without resources links none.
    return &applicationResources;
}

} // namespace

const ResourceEntry* FindResourceEntry(HINSTANCE instance, ResourceKind kind, LPCSTR name) {
    const ResourceTable* table = tableOf(instance);
    if (table == nullptr) return nullptr;
    for (std::size_t i = 0; i < table->count; ++i) {
        const ResourceEntry& entry = table->entries[i];
        if (entry.kind == kind && entryHasName(entry, name)) return &entry;
    }
    return nullptr;
}
