SELECT CHARINDEX('.', Codigo -- c
) FROM T
