# The engine singleton: frame pacing, main step, module start and stop, the
# engine configuration file.
target_sources(Engine PRIVATE
)
