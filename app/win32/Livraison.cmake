# What a shipped Windows program gets (Gazonne.scr, gazonne-match.exe): its resources (the icon
# our data generator makes, which scripts/build-windows.sh makes first and passes as
# GAZONNE_ICONE; the version; a manifest declaring per-monitor DPI awareness, Common Controls 6,
# the supported Windows versions and no elevation) and, after linking, its debugging
# information (about 15 MB) moved to symboles/<file>.debug beside the build, which the
# stripped file names (.gnu_debuglink) for gdb. Called in the target's own folder.
enable_language(RC)
set(GAZONNE_ICONE "" CACHE FILEPATH "the icon made by gazonne-data --icone (scripts/build-windows.sh makes it)")
if(NOT EXISTS "${GAZONNE_ICONE}")
  message(FATAL_ERROR "GAZONNE_ICONE must name the icon made by our generator: "
                      "build-windows/outils/tools/gazonne-data --icone <file.ico> (scripts/build-windows.sh does it)")
endif()
set(GAZONNE_LIVRAISON_MODELES ${CMAKE_CURRENT_LIST_DIR})

function(gazonne_livraison cible fichier description nom)
  set(GAZONNE_FICHIER ${fichier})
  set(GAZONNE_DESCRIPTION ${description})
  set(GAZONNE_NOM_INTERNE ${nom})
  set(GAZONNE_MANIFESTE ${CMAKE_CURRENT_BINARY_DIR}/${nom}.manifest)
  configure_file(${GAZONNE_LIVRAISON_MODELES}/Gazonne.manifest.in ${GAZONNE_MANIFESTE} @ONLY)
  configure_file(${GAZONNE_LIVRAISON_MODELES}/Gazonne.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${nom}.rc @ONLY)
  target_sources(${cible} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${nom}.rc)
  set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/${nom}.rc APPEND PROPERTY OBJECT_DEPENDS
               ${GAZONNE_ICONE} ${GAZONNE_MANIFESTE})

  set(symboles ${CMAKE_BINARY_DIR}/symboles)
  file(MAKE_DIRECTORY ${symboles})
  add_custom_command(TARGET ${cible} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${cible}> ${symboles}/${fichier}.debug
    COMMAND ${CMAKE_STRIP} --strip-all $<TARGET_FILE:${cible}>
    COMMAND ${CMAKE_COMMAND} -E chdir ${symboles} ${CMAKE_OBJCOPY} --add-gnu-debuglink=${fichier}.debug
            $<TARGET_FILE:${cible}>
    VERBATIM)
endfunction()
