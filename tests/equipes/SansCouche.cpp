// Runs a command as on a kernel without one of the confinement's layers: a
// seccomp filter makes the system call that sets it up fail as such a kernel
// answers, for the command and everything it starts.
//   gazonne-sans-couche landlock|espaces COMMAND [ARGUMENT ...]
#include <errno.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[1], "landlock") != 0 && std::strcmp(argv[1], "espaces") != 0)) {
        std::fprintf(stderr, "usage: gazonne-sans-couche landlock|espaces COMMAND [ARGUMENT ...]\n");
        return 2;
    }
    scmp_filter_ctx filtre = seccomp_init(SCMP_ACT_ALLOW);
    bool bon = filtre != nullptr && prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0;
    if (std::strcmp(argv[1], "landlock") == 0) {
        // A kernel built without Landlock.
        bon = bon && seccomp_rule_add(filtre, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(landlock_create_ruleset), 0) == 0;
    } else {
        // A system that forbids namespaces to users without privileges.
        bon = bon && seccomp_rule_add(filtre, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(unshare), 0) == 0;
    }
    bon = bon && seccomp_load(filtre) == 0;
    if (!bon) {
        std::fprintf(stderr, "gazonne-sans-couche: the filter could not be set up\n");
        return 2;
    }
    execvp(argv[2], argv + 2);
    std::fprintf(stderr, "gazonne-sans-couche: %s: %s\n", argv[2], std::strerror(errno));
    return 127;
}
