# Empty custom commands generated dependencies file for helpview_changelog.
# This may be replaced when dependencies are built.
