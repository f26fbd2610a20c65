# Empty custom commands generated dependencies file for helpview_readme.
# This may be replaced when dependencies are built.
