# Run by cmake --install: writes the settings' menu entry naming the installed program.
# The path is quoted as desktop entries quote an argument: inside the quotes ", `, $ and \
# take a backslash, and the entry's own escaping, undone first, doubles each backslash
# again (a literal \ is written \\\\, a $ is \\$); % is doubled, field codes being %-led.
set(programme "${CMAKE_INSTALL_PREFIX}/bin/gazonne")
string(REPLACE "\\" "\\\\\\\\" programme "${programme}")
foreach(c "\"" "`" "$")
  string(REPLACE "${c}" "\\\\${c}" programme "${programme}")
endforeach()
string(REPLACE "%" "%%" programme "${programme}")
set(GAZONNE_EXEC "\"${programme}\"")
set(entree "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/gazonne.desktop")
configure_file("${GAZONNE_ENTREE_MENU}" "${entree}" @ONLY)
message(STATUS "Installing: ${entree}")
