# Empty dependencies file for helpview_builder_files.
# This may be replaced when dependencies are built.
