# Run by `cmake --install`: installs the desktop entry tandor_entry under the
# prefix given at install time. Where the executable's folder is not one that
# every session's PATH holds (a prefix such as ~/.local, whose bin joins the
# PATH only at the next login, if at all), the entry starts the executable by
# its full path: menus hide an entry whose program is not on the PATH.
set(bindir "${CMAKE_INSTALL_PREFIX}/${tandor_bindir}")
file(READ "${tandor_entry}" entry)
if(NOT bindir MATCHES "^/(usr/(local/)?)?bin/?$")
  set(executable "${bindir}/tandor")
  if(executable MATCHES "\n")
    message(FATAL_ERROR "a desktop entry cannot start a program whose path holds a line break")
  endif()
  # Quoted as an argument of Exec, then escaped as a string value; a literal
  # percent sign is doubled.
  string(REGEX REPLACE [[(["`$\\])]] [[\\\1]] argument "${executable}")
  string(REPLACE [[\]] [[\\]] argument "${argument}")
  string(REPLACE "%" "%%" argument "${argument}")
  string(REPLACE "\nExec=tandor\n" "\nExec=\"${argument}\"\n" entry "${entry}")
endif()
file(WRITE "${tandor_entry_copy}" "${entry}")
file(INSTALL "${tandor_entry_copy}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${tandor_datadir}/applications")
