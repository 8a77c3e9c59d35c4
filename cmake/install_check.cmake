# Run by `cmake --install` before it writes any file: an install whose files
# would land in the folder where the installed program keeps the user's
# levels and settings (the prefix under it, or it under one of the install's
# folders) could replace what the user made there, so it is refused.
# ZANDRILO_INSTALL_FOLDERS lists the install's folders, relative to the prefix.
set(user_data "")
if(IS_ABSOLUTE "$ENV{XDG_DATA_HOME}")
  set(user_data "$ENV{XDG_DATA_HOME}/zandrilo")
elseif(IS_ABSOLUTE "$ENV{HOME}")
  set(user_data "$ENV{HOME}/.local/share/zandrilo")
endif()
if(NOT user_data)
  return()
endif()
cmake_path(NORMAL_PATH user_data)
foreach(folder IN LISTS ZANDRILO_INSTALL_FOLDERS)
  set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${folder}")
  cmake_path(NORMAL_PATH target)
  cmake_path(IS_PREFIX user_data "${target}" NORMALIZE target_in_data)
  cmake_path(IS_PREFIX target "${user_data}" NORMALIZE data_in_target)
  if(target_in_data OR data_in_target)
    message(FATAL_ERROR "Refusing to install into ${target}: the installed program keeps your own levels "
      "and settings in ${user_data}, and an install must not write there. Choose another prefix.")
  endif()
endforeach()
