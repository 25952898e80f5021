# Debian's hardening flags, as dpkg-buildflags gives them with every feature
# on: fortified string and memory calls, a stack protector, format checks,
# and a relocation table made read-only once the program is loaded (relro,
# bind-now). Not in the sanitizer build (its run-time library replaces the
# same calls) nor in the browser build (no ELF to harden), nor in the Windows
# build: relro is ELF's, and mingw-w64's compiler stops on stack-clash
# protection (its linker makes the programs position-independent with DEP
# and ASLR on by itself).
if(NOT POKER_SANITIZE AND NOT EMSCRIPTEN AND NOT WIN32)
  # Fortify needs the optimiser, and an earlier definition (a packager's
  # CPPFLAGS) would be redefined.
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
    "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  include(CheckCXXCompilerFlag)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "have${flag}" var)
    check_cxx_compiler_flag(${flag} ${var})
    if(${var})
      add_compile_options(${flag})
    endif()
  endforeach()
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
