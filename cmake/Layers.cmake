# The include arrows between the library folders of src/, recorded from the dorvel_folder
# calls and written once at configure time for the layering check (cmake/LayeringCheck.cmake).
#
#   dorvel_record_folder(NAME FOLDER [DEPS ...])  notes that library NAME holds FOLDER and links DEPS
#   dorvel_write_arrows(FILE)                     writes "folder: folders it may include" lines
#
# A folder may include itself and the folders of its declared deps, transitively; nothing else.

include_guard(GLOBAL)

function(dorvel_record_folder name folder)
  set_property(GLOBAL APPEND PROPERTY DORVEL_LAYER_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY DORVEL_LAYER_${name}_FOLDER ${folder})
  set_property(GLOBAL PROPERTY DORVEL_LAYER_${name}_DEPS ${ARGN})
endfunction()

# Sets `out` to the libraries `name` reaches through its deps, itself excluded.
function(_dorvel_layer_closure name out)
  set(reached "")
  get_property(todo GLOBAL PROPERTY DORVEL_LAYER_${name}_DEPS)
  while(todo)
    list(POP_FRONT todo dep)
    if(dep IN_LIST reached OR dep STREQUAL name)
      continue()
    endif()
    list(APPEND reached ${dep})
    get_property(more GLOBAL PROPERTY DORVEL_LAYER_${dep}_DEPS)
    list(APPEND todo ${more})
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

function(dorvel_write_arrows file)
  get_property(libraries GLOBAL PROPERTY DORVEL_LAYER_LIBRARIES)
  set(text "# Written at configure time from the dorvel_folder calls of src/CMakeLists.txt.\n")
  string(APPEND text "# folder: the other folders of src/ whose headers it may include\n")
  foreach(name IN LISTS libraries)
    get_property(deps GLOBAL PROPERTY DORVEL_LAYER_${name}_DEPS)
    foreach(dep IN LISTS deps)
      if(NOT dep IN_LIST libraries)
        message(FATAL_ERROR "dorvel_folder(${name}): '${dep}' is not a library folder; "
                            "link third-party libraries PRIVATE with target_link_libraries")
      endif()
    endforeach()
    _dorvel_layer_closure(${name} reached)
    set(folders "")
    foreach(dep IN LISTS reached)
      get_property(folder GLOBAL PROPERTY DORVEL_LAYER_${dep}_FOLDER)
      list(APPEND folders ${folder})
    endforeach()
    list(SORT folders)
    list(JOIN folders " " folders)
    get_property(folder GLOBAL PROPERTY DORVEL_LAYER_${name}_FOLDER)
    string(STRIP "${folder}: ${folders}" line)
    string(APPEND text "${line}\n")
  endforeach()
  file(WRITE ${file}.tmp "${text}")
  file(COPY_FILE ${file}.tmp ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.tmp)
  set_property(GLOBAL PROPERTY DORVEL_ARROWS_FILE ${file})
endfunction()
