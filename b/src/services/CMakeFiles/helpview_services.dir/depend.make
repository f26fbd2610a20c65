# Empty dependencies file for helpview_services.
# This may be replaced when dependencies are built.
