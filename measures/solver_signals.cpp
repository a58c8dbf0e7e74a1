#include "measures/solver_signals.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <mutex>

namespace kavrel::measures {
namespace {

// The action's function as signal() gives it back, of either kind.
sighandler_t handlerOf(const struct sigaction& action) {
    if (!(action.sa_flags & SA_SIGINFO))
        return action.sa_handler;
    sighandler_t same;
    static_assert(sizeof same == sizeof action.sa_sigaction);
    std::memcpy(&same, &action.sa_sigaction, sizeof same);
    return same;
}

// What the solver's signal() calls become: SIGINT's action is left as it is (and the one
// in place is what it "was", so that putting it "back" changes nothing either); any other
// signal's is set as the C library's signal() sets it (a restarting handler, the signal
// itself blocked while it runs).
extern "C" sighandler_t kavrelSolverSignal(int signal, sighandler_t handler) {
    struct sigaction now {};
    if (signal == SIGINT) {
        if (::sigaction(SIGINT, nullptr, &now) != 0)
            return SIG_ERR;
        return handlerOf(now);
    }
    struct sigaction wanted {};
    wanted.sa_handler = handler;
    wanted.sa_flags = SA_RESTART;
    sigemptyset(&wanted.sa_mask);
    if (::sigaddset(&wanted.sa_mask, signal) != 0 || ::sigaction(signal, &wanted, &now) != 0)
        return SIG_ERR;
    return handlerOf(now);
}

#if defined(__x86_64__)
constexpr std::uint32_t kSlotTypes[] = {R_X86_64_JUMP_SLOT, R_X86_64_GLOB_DAT};
#elif defined(__aarch64__)
constexpr std::uint32_t kSlotTypes[] = {R_AARCH64_JUMP_SLOT, R_AARCH64_GLOB_DAT};
#endif

#if defined(__x86_64__) || defined(__aarch64__)

// The solver's libraries, by the start of their file names; and the program or library
// this code is in, where the solver's archives are linked in beside it.
constexpr const char* kSolverLibraries[] = {"libClp", "libCbc", "libOsi", "libCgl", "libCoinUtils"};

bool isSolverObject(const dl_phdr_info& object, std::uintptr_t ours) {
    for (int k = 0; k < object.dlpi_phnum; ++k) {
        const ElfW(Phdr)& segment = object.dlpi_phdr[k];
        const std::uintptr_t start = object.dlpi_addr + segment.p_vaddr;
        if (segment.p_type == PT_LOAD && ours >= start && ours < start + segment.p_memsz)
            return true;
    }
    const char* path = object.dlpi_name ? object.dlpi_name : "";
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    for (const char* library : kSolverLibraries)
        if (std::strncmp(name, library, std::strlen(library)) == 0)
            return true;
    return false;
}

// An address the dynamic section holds: most loaders store them relocated, some not.
std::uintptr_t addressOf(std::uintptr_t value, std::uintptr_t base) {
    return value < base ? base + value : value;
}

// Points the slot at `slot` to kavrelSolverSignal, making its page writable for the
// moment where it is read-only after loading.
bool rewrite(std::uintptr_t slot, const dl_phdr_info& object) {
    bool readOnly = false;
    for (int k = 0; k < object.dlpi_phnum; ++k) {
        const ElfW(Phdr)& segment = object.dlpi_phdr[k];
        const std::uintptr_t start = object.dlpi_addr + segment.p_vaddr;
        if (segment.p_type == PT_GNU_RELRO && slot >= start && slot < start + segment.p_memsz)
            readOnly = true;
    }
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pageSize <= 0)
        return false;
    const std::uintptr_t page = slot & ~(static_cast<std::uintptr_t>(pageSize) - 1);
    const std::size_t span = slot + sizeof(void*) - page;
    void* const at = reinterpret_cast<void*>(page);
    if (readOnly && ::mprotect(at, span, PROT_READ | PROT_WRITE) != 0)
        return false;
    auto* const target = reinterpret_cast<void**>(slot);
    __atomic_store_n(target, reinterpret_cast<void*>(&kavrelSolverSignal), __ATOMIC_RELEASE);
    if (readOnly)
        ::mprotect(at, span, PROT_READ);
    return true;
}

struct Walk {
    std::uintptr_t ours;
    bool found = false;  // a slot of the solver's was pointed at ours
    bool failed = false;
};

// Rewrites the solver object's relocated slots of `signal` found in `table`.
void rewriteIn(const dl_phdr_info& object, const ElfW(Rela) * table, std::size_t bytes,
               const ElfW(Sym) * symbols, const char* names, Walk& walk) {
    if (!table || !symbols || !names)
        return;
    for (std::size_t k = 0; k < bytes / sizeof(ElfW(Rela)); ++k) {
        const ElfW(Rela)& r = table[k];
        const auto type = static_cast<std::uint32_t>(ELF64_R_TYPE(r.r_info));
        if (type != kSlotTypes[0] && type != kSlotTypes[1])
            continue;
        const std::size_t symbol = ELF64_R_SYM(r.r_info);
        if (symbol == 0 || std::strcmp(names + symbols[symbol].st_name, "signal") != 0)
            continue;
        if (rewrite(object.dlpi_addr + r.r_offset, object))
            walk.found = true;
        else
            walk.failed = true;
    }
}

int visit(dl_phdr_info* object, std::size_t, void* data) {
    Walk& walk = *static_cast<Walk*>(data);
    if (!isSolverObject(*object, walk.ours))
        return 0;
    const ElfW(Dyn)* dynamic = nullptr;
    for (int k = 0; k < object->dlpi_phnum; ++k)
        if (object->dlpi_phdr[k].p_type == PT_DYNAMIC)
            dynamic = reinterpret_cast<const ElfW(Dyn)*>(object->dlpi_addr +
                                                         object->dlpi_phdr[k].p_vaddr);
    if (!dynamic)
        return 0;
    const std::uintptr_t base = object->dlpi_addr;
    const ElfW(Sym)* symbols = nullptr;
    const char* names = nullptr;
    const ElfW(Rela)* plt = nullptr, *rela = nullptr;
    std::size_t pltBytes = 0, relaBytes = 0;
    bool pltIsRela = true;
    for (const ElfW(Dyn)* d = dynamic; d->d_tag != DT_NULL; ++d) {
        switch (d->d_tag) {
            case DT_SYMTAB:
                symbols = reinterpret_cast<const ElfW(Sym)*>(addressOf(d->d_un.d_ptr, base));
                break;
            case DT_STRTAB:
                names = reinterpret_cast<const char*>(addressOf(d->d_un.d_ptr, base));
                break;
            case DT_JMPREL:
                plt = reinterpret_cast<const ElfW(Rela)*>(addressOf(d->d_un.d_ptr, base));
                break;
            case DT_PLTRELSZ:
                pltBytes = d->d_un.d_val;
                break;
            case DT_PLTREL:
                pltIsRela = d->d_un.d_val == DT_RELA;
                break;
            case DT_RELA:
                rela = reinterpret_cast<const ElfW(Rela)*>(addressOf(d->d_un.d_ptr, base));
                break;
            case DT_RELASZ:
                relaBytes = d->d_un.d_val;
                break;
            default:
                break;
        }
    }
    if (pltIsRela)
        rewriteIn(*object, plt, pltBytes, symbols, names, walk);
    rewriteIn(*object, rela, relaBytes, symbols, names, walk);
    return 0;
}

bool rewriteSolverImports() noexcept {
    Walk walk{reinterpret_cast<std::uintptr_t>(&rewriteSolverImports)};
    ::dl_iterate_phdr(visit, &walk);
    return walk.found && !walk.failed;
}

#else

bool rewriteSolverImports() noexcept {
    return false;
}

#endif

}  // namespace

bool keepSigintFromSolver() noexcept {
    static std::once_flag once;
    static bool kept = false;
    try {
        std::call_once(once, [] { kept = rewriteSolverImports(); });
    } catch (...) {
    }
    return kept;
}

}  // namespace kavrel::measures
