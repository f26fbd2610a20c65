# Empty dependencies file for helpview_builder.
# This may be replaced when dependencies are built.
