file(REMOVE_RECURSE
  "libhelpview_services.a"
)
