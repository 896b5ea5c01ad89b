// File paths and fingerprints on Linux: realpath, and SHA-256 from nettle.
#include <nettle/sha2.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/Empreinte.h"

bool CheminAbsolu(const std::string& chemin, std::string& absolu, std::string& erreur) {
    // realpath with a null buffer allocates the resolved path, which the unique_ptr frees with
    // free; a missing file or a bad component makes it return null with errno set.
    std::unique_ptr<char, decltype(&std::free)> r(realpath(chemin.c_str(), nullptr), &std::free);
    if (r == nullptr) {
        erreur = chemin + ": " + std::strerror(errno);
        return false;
    }
    absolu = r.get();
    return true;
}

bool EmpreinteFichier(const std::string& chemin, std::string& empreinte, std::string& erreur) {
    std::unique_ptr<std::FILE, decltype(&std::fclose)> f(std::fopen(chemin.c_str(), "rb"), &std::fclose);
    if (f == nullptr) {
        erreur = chemin + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    sha256_ctx contexte;
    sha256_init(&contexte);
    unsigned char tampon[1 << 16];
    // Hashes 64 KiB at a time until fread returns 0, which happens both at end of file and on
    // error; ferror below tells the two apart.
    for (std::size_t n; (n = std::fread(tampon, 1, sizeof tampon, f.get())) > 0;) sha256_update(&contexte, n, tampon);
    if (std::ferror(f.get())) {
        erreur = chemin + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    unsigned char somme[SHA256_DIGEST_SIZE];
    sha256_digest(&contexte, sizeof somme, somme);
    empreinte.clear();
    // Each byte becomes two lowercase hex digits, high half first, so 0xA7 gives "a7" and the
    // 32-byte digest gives 64 characters.
    for (unsigned char c : somme) {
        const char* chiffres = "0123456789abcdef";
        empreinte += chiffres[c >> 4];
        empreinte += chiffres[c & 15];
    }
    return true;
}
