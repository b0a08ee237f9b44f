# SPDX-License-Identifier: MIT
# Each layer's headers are found only by the targets that link the layer: its
# include root in the build tree holds nothing but a link to the layer's
# folder, where the source tree as a root would let any file include any
# other. `path` (a folder or one header, relative to the source tree) is
# seen as "path/..." by `target` (with `scope`) and by what links it.
function(asklet_include_root target scope name path)
  set(root ${PROJECT_BINARY_DIR}/include-roots/${name})
  if(NOT IS_SYMLINK ${root}/${path})
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()
