# Empty custom commands generated dependencies file for helpview_installed.
# This may be replaced when dependencies are built.
