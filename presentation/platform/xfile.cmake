# The .X mesh reader as a small library of its own: it needs no SDL or GL, so
# its tests and its fuzzer build without them. Include once, guarded:
#   if(NOT TARGET gazonne_xfile)
#     include(${PROJECT_SOURCE_DIR}/presentation/platform/xfile.cmake)
#   endif()
add_library(gazonne_xfile STATIC ${PROJECT_SOURCE_DIR}/presentation/platform/FichierX.cpp)
target_include_directories(gazonne_xfile PUBLIC ${PROJECT_SOURCE_DIR})
