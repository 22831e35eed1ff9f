# What the Windows game carries besides its code: icon, version, manifest and the menus' font,
# compiled from app/windows/ into the executable. Included by the top-level CMakeLists.txt when
# ORMEL_PLATFORM is win32, before app/, which then calls ormel_windows_resources(dark-ormel).
#
#   ormel_windows_resources(<target>)   compiles the resources into <target>
#
# Sets, for packaging/windows/: ORMEL_WINDOWS_ICO (the icon file), ORMEL_WINDOWS_FONT (the font
# file built in), ORMEL_WINDOWS_FONT_COPYRIGHT (the Debian copyright file its licence is taken
# from), ORMEL_WINDOWS_PUBLISHER and ORMEL_WINDOWS_COPYRIGHT (the holders named in LICENSE).
include_guard(GLOBAL)
enable_language(RC)

get_filename_component(ORMEL_WINDOWS_ROOT ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
set(ORMEL_WINDOWS_PUBLISHER "Kivro")

# The menus' face, "Nimbus Mono PS", is not on Windows: it is built in as its OpenType (CFF) file,
# which GDI's AddFontMemResourceEx takes. The Type 1 copy Linux also has would not load there.
find_file(ORMEL_WINDOWS_FONT NimbusMonoPS-Regular.otf
          PATHS /usr/share/fonts/opentype/urw-base35 /usr/share/fonts/opentype
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
          DOC "Nimbus Mono PS Regular as OpenType, built into the Windows game")
find_file(ORMEL_WINDOWS_FONT_COPYRIGHT copyright
          PATHS /usr/share/doc/fonts-urw-base35 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
          DOC "The font's copyright and licence (Debian's fonts-urw-base35)")
if(NOT ORMEL_WINDOWS_FONT OR NOT ORMEL_WINDOWS_FONT_COPYRIGHT)
  message(FATAL_ERROR "Nimbus Mono PS (OpenType) or its copyright file is missing: "
                      "scripts/install-deps windows installs fonts-urw-base35")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)

file(READ ${ORMEL_WINDOWS_ROOT}/LICENSE ormel_license)
if(NOT ormel_license MATCHES "Copyright \\(c\\) ([^\n]+)\n")
  message(FATAL_ERROR "LICENSE has no 'Copyright (c)' line")
endif()
set(ORMEL_WINDOWS_COPYRIGHT ${CMAKE_MATCH_1})

# The icon, packed from the same PNGs the Linux desktops get, shared by the program and the
# installer (target ormel_windows_icon).
set(ORMEL_WINDOWS_ICO ${CMAKE_CURRENT_BINARY_DIR}/windows/dark-ormel.ico)
set(ormel_icon_pngs "")
foreach(size IN ITEMS 16 24 32 48 64 128 256)
  list(APPEND ormel_icon_pngs
       ${ORMEL_WINDOWS_ROOT}/packaging/icons/${size}x${size}/io.github.darkormel.DarkOrmel.png)
endforeach()
add_custom_command(OUTPUT ${ORMEL_WINDOWS_ICO}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/windows
                   COMMAND Python3::Interpreter ${ORMEL_WINDOWS_ROOT}/cmake/windows/make-ico.py
                           ${ORMEL_WINDOWS_ICO} ${ormel_icon_pngs}
                   DEPENDS ${ORMEL_WINDOWS_ROOT}/cmake/windows/make-ico.py ${ormel_icon_pngs}
                   COMMENT "Packing the icon's PNGs into dark-ormel.ico" VERBATIM)
add_custom_target(ormel_windows_icon DEPENDS ${ORMEL_WINDOWS_ICO})

function(ormel_windows_resources target)
  set(source ${ORMEL_WINDOWS_ROOT}/app/windows)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/windows)
  set(ORMEL_WINDOWS_MANIFEST ${out}/dark-ormel.manifest)
  configure_file(${source}/dark-ormel.manifest.in ${ORMEL_WINDOWS_MANIFEST} @ONLY)
  configure_file(${source}/dark-ormel.rc.in ${out}/dark-ormel.rc @ONLY)

  target_sources(${target} PRIVATE ${out}/dark-ormel.rc)
  # windres is handed only the .rc: the files it pulls in are named here, so that a new icon,
  # manifest or font rebuilds the resources.
  set_source_files_properties(${out}/dark-ormel.rc PROPERTIES OBJECT_DEPENDS
    "${ORMEL_WINDOWS_ICO};${ORMEL_WINDOWS_MANIFEST};${ORMEL_WINDOWS_FONT};${source}/resource_ids.h")
  add_dependencies(${target} ormel_windows_icon)
  # resource_ids.h, for the .rc and for the code that loads the icon and the font.
  target_include_directories(${target} PRIVATE ${source})
endfunction()
