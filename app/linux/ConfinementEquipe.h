#pragma once
// The confinement of gazonne-equipe, the process that runs one outside team. It
// is set up before the team's library is loaded, so that no code of the team,
// not even the constructors that run when the library is loaded, ever runs
// outside it. Required (a kernel without one of them cannot run outside teams):
//   - the process is not dumpable (no core file, no other process of the user
//     may attach to it), gives up every capability and may gain none (no new
//     privileges);
//   - resource limits that it cannot raise: no core file, a few descriptors,
//     no process of its own, its address space capped;
//   - Landlock: the files the loading reads (the library and the system's
//     library folders) are the only ones it may open, read only;
//   - a seccomp filter, synchronised over every thread, that kills the process
//     at any system call outside a short list: memory, time, futex, reading,
//     writing to the descriptors it already has, signals to itself, and while
//     loading, opening files read only. No process, thread, socket or signal to
//     another process can be made.
// Added where the kernel offers them: new user, network, IPC, mount and UTS
// namespaces; Landlock's rules on TCP and on signals and abstract sockets.
// Once the team is created a second filter is stacked: no more files.
#include <string>

// What the confinement could add beyond the required layers.
struct TConfinement {
    bool EspacesDeNoms = false;  // in namespaces of its own
    int AbiLandlock = 0;         // the kernel's Landlock version (0: none)
};

// Confines this process before the library of that path (absolute; empty for
// none) is loaded. False, with the reason, when a required layer cannot be set.
bool ConfineAvantChargement(const std::string& bibliotheque, TConfinement& confinement, std::string& raison);

// From here on the process may not open anything. False, with the reason, when that cannot be set.
bool ConfineApresChargement(std::string& raison);
