file(REMOVE_RECURSE
  "libhelpview_builder_files.a"
)
