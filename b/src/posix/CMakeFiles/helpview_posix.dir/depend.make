# Empty dependencies file for helpview_posix.
# This may be replaced when dependencies are built.
