# Script mode (cmake -P): writes the service worker SW_OUT from SW_IN with a
# build stamp made from the bytes of every other file of the site in SITE, so
# any change to the site gives a new service worker, and with the name of the
# game's code.
file(GLOB_RECURSE _files RELATIVE "${SITE}" "${SITE}/*")
list(REMOVE_ITEM _files sw.js)
list(SORT _files)
set(_all "")
foreach(f ${_files})
  file(SHA256 "${SITE}/${f}" _h)
  string(APPEND _all "${f} ${_h}\n")
endforeach()
string(SHA256 _stamp "${_all}")
string(SUBSTRING "${_stamp}" 0 16 POKER_BUILD)
# The game's code, its title's part and the rest, each named by its bytes (web_inline.py).
foreach(_part TITLE REST)
  string(TOLOWER ${_part} _name)
  file(GLOB POKER_${_part} RELATIVE "${SITE}" "${SITE}/poker.${_name}-*.wasm")
  list(LENGTH POKER_${_part} _count)
  if(NOT _count EQUAL 1)
    message(FATAL_ERROR "the site needs one poker.${_name}-*.wasm, not ${_count}")
  endif()
endforeach()
configure_file("${SW_IN}" "${SW_OUT}" @ONLY)
