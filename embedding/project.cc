// Placeholder: replaced by the embedding's project.
