file(REMOVE_RECURSE
  "libhelpview_helpfile.a"
)
