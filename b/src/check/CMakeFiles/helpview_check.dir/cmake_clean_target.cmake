file(REMOVE_RECURSE
  "libhelpview_check.a"
)
