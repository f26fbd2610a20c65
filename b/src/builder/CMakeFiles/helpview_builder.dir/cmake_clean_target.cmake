file(REMOVE_RECURSE
  "libhelpview_builder.a"
)
