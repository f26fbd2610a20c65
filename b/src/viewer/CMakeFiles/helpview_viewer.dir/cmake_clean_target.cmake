file(REMOVE_RECURSE
  "libhelpview_viewer.a"
)
