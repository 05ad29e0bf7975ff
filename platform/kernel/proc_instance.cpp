/*
 * Hands out numbers for window procedures and maps them back through one shared table.
 * MakeProcInstance gives a new number on every call, while lastingProcInstance keeps giving the
 * same one for the same procedure. FreeProcInstance forgets a number unless it is a lasting one.
 */
#include "kernel/proc_instance.h"

#include <platform/program.h>

#include <unordered_map>

namespace {

struct ProcInstanceTable {
    std::unordered_map<FARPROC, WNDPROC> targets;
    // Holds the lasting numbers only; each of them is in targets too.
    std::unordered_map<WNDPROC, FARPROC> lasting;
    // Numbers are never given twice, so a freed instance stays stale. They start above
    // every 16-bit value, so none is mistaken for a handle.
    FARPROC next = 0x00010000;

    FARPROC make(WNDPROC procedure) {
        FARPROC instance = next++;
        targets.emplace(instance, procedure);
        return instance;
    }
};

ProcInstanceTable& table() {
    static ProcInstanceTable instances;
    return instances;
}

} // namespace

FARPROC MakeProcInstance(WNDPROC procedure, HINSTANCE) {
    return procedure == nullptr ? 0 : table().make(procedure);
}

void FreeProcInstance(FARPROC procedure) {
    ProcInstanceTable& instances = table();
    auto target = instances.targets.find(procedure);
    if (target == instances.targets.end()) return;
    auto lasting = instances.lasting.find(target->second);
    // A lasting number must keep its target, because lastingProcInstance goes on handing it out.
    // Other numbers made for the same procedure can still be freed.
    if (lasting != instances.lasting.end() && lasting->second == procedure) return;
    instances.targets.erase(target);
}

WNDPROC ProcInstanceTarget(FARPROC procedure) {
    const ProcInstanceTable& instances = table();
    auto target = instances.targets.find(procedure);
    // A number that was freed or never given out yields nullptr.
    return target == instances.targets.end() ? nullptr : target->second;
}

namespace kernel {

FARPROC lastingProcInstance(WNDPROC procedure) {
    if (procedure == nullptr) return 0;
    ProcInstanceTable& instances = table();
    auto known = instances.lasting.find(procedure);
    if (known != instances.lasting.end()) return known->second;
    FARPROC instance = instances.make(procedure);
    instances.lasting.emplace(procedure, instance);
    return instance;
}

} // namespace kernel
