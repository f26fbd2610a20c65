file(REMOVE_RECURSE
  "libhelpview_posix.a"
)
